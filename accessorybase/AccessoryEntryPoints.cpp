#include "AccessoryEntryPoints.h"

#include <new>

#include "ClassLibraryError.h"

namespace jv {

bool LoadAccessory(CAccessory*& kept, const std::function<CAccessory*(QWidget*)>& make,
                   QWidget* deskWindow, DA_DESKINFO* deskInfo, QString kidName, int pictureOffset,
                   int soundOffset, QPoint position, int mode, QString alternateProgram,
                   ResourceModule theme, ResourceModule library) {
  // The object of an earlier LoadDA belongs to the desk by now; a making that fails must not
  // hand it out again.
  kept = nullptr;
  try {
    kept = make(deskWindow);
    kept->Load(deskWindow, deskInfo, std::move(kidName), pictureOffset, soundOffset, position, mode,
               std::move(alternateProgram), std::move(theme), std::move(library));
    return true;
  } catch (const ClassLibraryError&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace jv
