// The three entry points every accessory library exports, under these plain names, and the
// way a library defines them.
//
// They are extern "C" so the desk finds them by name; the objects they pass are C++ ones,
// since the desk and its accessories are built by one compiler:
//   LoadDA     makes the library's accessory object with the desk window, keeps it as the
//              library's one object and runs its Load with the ten arguments; false when a
//              class-library exception came out of the making or of Load.
//   CreatedDA  the object the last LoadDA made, null before the first (and after a LoadDA
//              whose making failed). From then on the desk owns it.
//   DoAction   runs the kept object's DoAction; the desk does not call it.
//
// An accessory library defines all three with one line at namespace scope:
//   JV_ACCESSORY_ENTRY_POINTS(CCalendar)
// where CCalendar derives from CAccessory and is made from the desk window alone.
#pragma once

#include <QPoint>
#include <QString>
#include <functional>

#include "CAccessory.h"

class QWidget;

using LoadDAFunction = bool (*)(QWidget* deskWindow, DA_DESKINFO* deskInfo, QString kidName,
                                int pictureOffset, int soundOffset, QPoint position, int mode,
                                QString alternateProgram, jv::ResourceModule theme,
                                jv::ResourceModule library);
using CreatedDAFunction = CAccessory* (*)();
using DoActionFunction = void (*)();

inline constexpr const char* kLoadDAName = "LoadDA";
inline constexpr const char* kCreatedDAName = "CreatedDA";
inline constexpr const char* kDoActionName = "DoAction";

namespace jv {

// The body of LoadDA: `kept` becomes null, then the object `make` gives; Load runs on it.
// A class-library exception (jv::ClassLibraryError, std::bad_alloc) gives false.
bool LoadAccessory(CAccessory*& kept, const std::function<CAccessory*(QWidget*)>& make,
                   QWidget* deskWindow, DA_DESKINFO* deskInfo, QString kidName, int pictureOffset,
                   int soundOffset, QPoint position, int mode, QString alternateProgram,
                   ResourceModule theme, ResourceModule library);

}  // namespace jv

#define JV_ACCESSORY_ENTRY_POINTS(AccessoryClass)                                               \
  namespace {                                                                                   \
  CAccessory* g_createdAccessory = nullptr;                                                     \
  }                                                                                             \
  extern "C" __attribute__((visibility("default"))) bool LoadDA(                                \
      QWidget* deskWindow, DA_DESKINFO* deskInfo, QString kidName, int pictureOffset,           \
      int soundOffset, QPoint position, int mode, QString alternateProgram,                     \
      jv::ResourceModule theme, jv::ResourceModule library) {                                   \
    return jv::LoadAccessory(                                                                   \
        g_createdAccessory, [](QWidget* desk) { return new AccessoryClass(desk); }, deskWindow, \
        deskInfo, std::move(kidName), pictureOffset, soundOffset, position, mode,               \
        std::move(alternateProgram), std::move(theme), std::move(library));                     \
  }                                                                                             \
  extern "C" __attribute__((visibility("default"))) CAccessory* CreatedDA() {                   \
    return g_createdAccessory;                                                                  \
  }                                                                                             \
  extern "C" __attribute__((visibility("default"))) void DoAction() {                           \
    if (g_createdAccessory) g_createdAccessory->DoAction();                                     \
  }                                                                                             \
  static_assert(true, "")
