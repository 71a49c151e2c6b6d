// A stand-in for the AOL client program, for tests: the frame "America Online" (WM_CLASS class
// "AOL Frame25", which the driver looks for) with a sign-on panel. The stand-in launcher
// library signs a screen name on through the client's DDE-lite service; the client comes online
// a moment later, as a real connection would. It ends when its frame is closed. Never
// installed.
//
//   <folder>/aol        (the screen names are in <folder>/aol.ini)
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <filesystem>
#include <optional>
#include <string>

#include "AolStandinService.h"
#include "DdeServer.h"
#include "PrivateProfile.h"

namespace {

namespace standin = jv::aolstandin;
// Far below the minute or so that the driver keeps looking, so an accepted sign-on is found in
// time.
constexpr int kConnectingMs = 800;

// The button and the DDE command both end in startSignOn(), and the DDE state item reports what it
// leaves in `online_`. Everything runs on the GUI thread.
class AolStandinWindow : public QWidget {
 public:
  explicit AolStandinWindow(const std::filesystem::path& folder) {
    setWindowTitle("America Online");
    resize(420, 300);
    auto* banner = new QLabel("America Online");
    banner->setAlignment(Qt::AlignCenter);
    banner->setStyleSheet(
        "background: #10307a; color: white; font-size: 22px; font-weight: bold; padding: 14px;");
    names_ = new QComboBox;
    std::string settings = (folder / standin::kSettingsFile).string();
    // Empty entries are left out, so a name's place in the list can differ from its number: with
    // Name2 empty, Name3 is second.
    for (int i = 1; i <= 5; ++i) {
      std::string name =
          jv::profileString(settings, standin::kNamesSection, "Name" + std::to_string(i), "");
      if (!name.empty()) names_->addItem(QString::fromStdString(name));
    }
    password_ = new QLineEdit;
    password_->setEchoMode(QLineEdit::Password);
    auto* signOn = new QPushButton("Se connecter");
    status_ = new QLabel("Hors ligne");
    status_->setAlignment(Qt::AlignCenter);
    status_->setStyleSheet("font-size: 16px; padding: 10px;");

    auto* form = new QFormLayout;
    form->addRow("Nom d'écran :", names_);
    form->addRow("Mot de passe :", password_);
    // Set on the window itself, so the widgets placed in it and in its inner layouts become the
    // window's children and are deleted with it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(banner);
    auto* panel = new QVBoxLayout;
    panel->setContentsMargins(24, 12, 24, 0);
    panel->addLayout(form);
    panel->addWidget(signOn, 0, Qt::AlignRight);
    panel->addWidget(status_);
    layout->addLayout(panel);
    layout->addStretch();
    connect(signOn, &QPushButton::clicked, this, [this] {
      if (!password_->text().isEmpty()) startSignOn(names_->currentText());
    });

    server_.registerService(standin::kService);
    // DDE traffic is handled from Qt's event loop, which lets the handlers touch the widgets
    // directly.
    auto* notifier = new QSocketNotifier(server_.fd(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] { server_.dispatch(); });
  }

 private:
  // Runs while `server_` is being constructed, before the members below it exist, so it may only
  // capture `this` and must not read them.
  jv::DdeServer::Handlers handlers() {
    return {[](const std::string&, const std::string& topic) { return topic == standin::kTopic; },
            [this](const std::string&, const std::string&,
                   const std::string& item) -> std::optional<std::string> {
              if (item != standin::kStateItem) return std::nullopt;
              return online_ ? "online " + online_->toStdString() : "offline";
            },
            [this](const std::string&, const std::string&, const std::string& command) {
              return signOnRequest(command);
            }};
  }

  // "signon\n<screen name>\n<password>": accepted for one of the client's screen names with a
  // password.
  bool signOnRequest(const std::string& command) {
    // For "signon\nAnna\nx" the line ends are at 6 and 11, so the name is the 4 characters from 7
    // and the password starts at 12. Without a second line end, or with nothing after it, the
    // command is refused.
    size_t nameStart = command.find('\n');
    size_t passwordStart =
        nameStart == std::string::npos ? std::string::npos : command.find('\n', nameStart + 1);
    if (command.substr(0, nameStart) != standin::kSignOnCommand ||
        passwordStart == std::string::npos || passwordStart + 1 == command.size()) {
      return false;
    }
    QString name =
        QString::fromStdString(command.substr(nameStart + 1, passwordStart - nameStart - 1));
    // An exact match that heeds upper and lower case, the default of findText.
    int index = names_->findText(name);
    if (index < 0) return false;
    names_->setCurrentIndex(index);
    password_->setText(QString::fromStdString(command.substr(passwordStart + 1)));
    startSignOn(name);
    // Accepted, not yet online: the caller has to ask for the state item until it changes.
    return true;
  }

  void startSignOn(const QString& name) {
    status_->setText("Connexion en cours…");
    // The name is captured by copy, since the reference is gone when the timer fires. With the
    // window as context, the timer does nothing once the window is destroyed. Until it fires,
    // `online_` keeps its former value.
    QTimer::singleShot(kConnectingMs, this, [this, name] {
      online_ = name;
      status_->setText("En ligne — bienvenue, " + name + " !");
    });
  }

  // Its handlers use the members below, which is possible because they run only from dispatch(),
  // once the window is built.
  jv::DdeServer server_{handlers()};
  QComboBox* names_;
  QLineEdit* password_;
  QLabel* status_;
  std::optional<QString> online_;
};

}  // namespace

int main(int argc, char** argv) {
  // On X11 Qt takes the class part of WM_CLASS from the application name, so it has to be set
  // before the window is shown or the driver will not find the frame.
  QApplication::setApplicationName("AOL Frame25");
  QApplication app(argc, argv);
  // The folder comes from the path the program was started by; a bare name gives an empty folder
  // and so a relative settings path.
  AolStandinWindow window(std::filesystem::path(argv[0]).parent_path());
  window.show();
  // Qt leaves the loop when the last window closes, which is how the driver's request to close the
  // frame ends the process.
  return app.exec();
}
