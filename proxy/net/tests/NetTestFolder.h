// A fresh data root and working folder for one test, with the framework's settings database
// (upmiq.ini) in it; the upstream settings object is made on demand and destroyed at the end.
#pragma once

#include <filesystem>
#include <string>

class NetTestFolder {
 public:
  NetTestFolder();
  ~NetTestFolder();
  NetTestFolder(const NetTestFolder&) = delete;
  NetTestFolder& operator=(const NetTestFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // A setting of section "TCPIP".
  static void setTcpip(const char* key, const std::string& value);
  static std::string tcpip(const char* key);

  static std::string read(const std::filesystem::path& file);
  static void write(const std::filesystem::path& file, const std::string& text);

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};
