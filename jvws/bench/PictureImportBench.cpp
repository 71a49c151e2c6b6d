// The import of a 12-megapixel photo: from the adult's choice of the JPEG file to the picture
// importer ready on the screen (the size check, the conversion to a 256-colour BMP in the
// private folder, its reading, the importer's windows), with the process's peak memory after
// the conversion. The question the adult is asked for so large a picture is answered at once.
#include <stdlib.h>
#include <sys/resource.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "CImportPictDlg.h"
#include "ImageConversion.h"

namespace {

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A 4000 × 3000 photo-like picture: gradients with fine noise, as a camera gives them.
QByteArray PhotoJpeg() {
  QImage photo(4000, 3000, QImage::Format_RGB32);
  for (int y = 0; y < photo.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
    for (int x = 0; x < photo.width(); ++x) {
      const int noise = (x * 7 + y * 13) % 11;
      row[x] = qRgb((x / 16 + noise) & 0xFF, (y / 12 + noise * 2) & 0xFF, ((x + y) / 28) & 0xFF);
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  photo.save(&buffer, "JPEG", 90);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  char pattern[] = "/tmp/jvpictbench.XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const std::filesystem::path base = pattern;
  setenv("JOYVALE_ROOT", (base / "root").c_str(), 1);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);

  const std::filesystem::path jpeg = base / "photo.jpg";
  const QByteArray bytes = PhotoJpeg();
  std::ofstream(jpeg, std::ios::binary).write(bytes.constData(), bytes.size());
  const QString path = QString::fromStdString(jpeg.string());
  const long before = PeakKilobytes();

  const auto start = std::chrono::steady_clock::now();
  const std::optional<QSize> size = jv::pictures::PingPictureSize(path);
  const double ping = Seconds(start);
  const auto converting = std::chrono::steady_clock::now();
  const QString bmp = jv::pictures::ConvertImageToBitmap(path);
  const double conversion = Seconds(converting);
  const long peak = PeakKilobytes();
  // The adult says yes to the question at once.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) {
        box->button(QMessageBox::Yes)->click();
      }
    }
  });
  answer.start(1);
  const auto opening = std::chrono::steady_clock::now();
  bool ready = false;
  {
    CImportPictDlg importer(bmp, QSize(48, 48), nullptr);
    importer.show();
    QCoreApplication::processEvents();
    ready = importer.HasPicture();
  }
  const double open = Seconds(opening);
  const double total = Seconds(start);
  std::filesystem::remove(bmp.toStdString());
  std::filesystem::remove_all(base);

  std::printf("picture import of a %d x %d JPEG (%.1f MB)%s\n", size ? size->width() : 0,
              size ? size->height() : 0, double(bytes.size()) / 1e6, ready ? "" : " FAILED");
  std::printf("  size check           %7.3f s\n", ping);
  std::printf("  conversion to BMP    %7.3f s\n", conversion);
  std::printf("  importer ready       %7.3f s\n", open);
  std::printf("  choice to importer   %7.3f s (goal: about 2 s)\n", total);
  std::printf("  peak memory          %7.1f MB (%.1f MB before the import)\n", peak / 1024.0,
              before / 1024.0);
  return ready ? 0 : 1;
}
