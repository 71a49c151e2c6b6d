// A plainly started program with one window, for the window-closing test: shows a window
// titled by its first argument and, when the window is closed, writes "closed" into the
// file of its second argument and ends.
#include <QApplication>
#include <QFile>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 3) return 100;
  QLabel window(QStringLiteral("Fenêtre de test"));
  window.setWindowTitle(QString::fromUtf8(argv[1]));
  window.resize(240, 120);
  window.show();
  const int result = application.exec();
  QFile file(QString::fromLocal8Bit(argv[2]));
  if (file.open(QIODevice::WriteOnly)) file.write("closed\n");
  return result;
}
