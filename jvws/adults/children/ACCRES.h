// An accessory library's entry on the accessories page of the child settings window: resource
// "IDR_ACC_SETTINGS" of type "ACCRES". Packed without alignment: NUL-terminated texts, and
// little-endian int16 values placed directly after the preceding NUL, in this order:
//
//   title                                   text above the display choice
//   label 1, key 1, default 1               check option 1 (no option without a label)
//   label 2, key 2, default 2               check option 2
//   choice labels 1..3, choice key, default the three-way choice (a radio per label)
//   normal bitmap, current bitmap           BITMAP ids of the page's button in the library
//
// The keys name values of the accessory's section of the child's kid.ini. Texts are UTF-8;
// a record written in Windows-1252 (the earlier edition's encoding) is read as such.
#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

struct ACCRES {
  std::string title;
  std::string label1;
  std::string key1;
  int16_t default1 = 0;
  std::string label2;
  std::string key2;
  int16_t default2 = 0;
  std::array<std::string, 3> choiceLabels;
  std::string choiceKey;
  int16_t choiceDefault = 0;
  int16_t normalBitmap = 0;
  int16_t currentBitmap = 0;

  bool HasChoice() const;
};

// The record in `bytes`; none when a text lacks its NUL or a value is cut short, so that
// a damaged library gets no button rather than one made of whatever follows the record.
std::optional<ACCRES> ReadACCRES(const QByteArray& bytes);
