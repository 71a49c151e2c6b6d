// One program found in the Start menus: a program item whose full path is the found Desktop
// Entry and whose title is the name it is offered under, with its picture for the check list
// (made on first use from the entry's icon) and the mark that it is to be added. Its shown flag is
// its row's first check: off for every found program.
#pragma once

#include <memory>

#include "CApp.h"
#include "StartMenuSearch.h"

class CImage;

class CStartMenuApp : public CApp {
 public:
  CStartMenuApp();
  explicit CStartMenuApp(const jv::programs::FoundProgram& found);
  ~CStartMenuApp() override;

  // The entry's icon reduced to the desk palette (palette index 10 where it is transparent),
  // else picture 1899; null when neither can be made. Kept for later rows.
  CImage* GetListImage();

  bool IsMarked() const { return m_marked; }
  void Mark() { m_marked = true; }

 private:
  std::unique_ptr<CImage> m_listImage;
  bool m_marked = false;
};
