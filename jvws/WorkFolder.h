// The work folder "ad1" of the install path, through which programs started from the desk find
// each child's preference files (in jv1, jv2 …) and, in kidnames.inf, the children and their
// numbers.
//
// kidnames.inf (little-endian): a 16-bit count of children, then one 34-byte entry per child in
// list order: first name (16 bytes), last name (16 bytes), each NUL-terminated and NUL-padded,
// UTF-8 cut on a character boundary to at most 15 bytes; the 16-bit child number from 1.
#pragma once

#include <string>
#include <vector>

class CKidList;

namespace jv {

struct KidNamesEntry {
  std::string firstName;
  std::string lastName;
  int number = 0;
};

// The bytes of kidnames.inf for the children, numbered from 1 in list order.
std::string MakeKidNamesRecord(const CKidList& kids);
// The entries of a kidnames.inf's bytes; those after a short entry are dropped.
std::vector<KidNamesEntry> ReadKidNamesRecord(const std::string& bytes);

std::string WorkFolderPath();
// Deletes the work folder with everything in it (links are deleted, never followed).
void ClearWorkFolder();
// Clears the work folder, writes kidnames.inf and copies each child's preference files in,
// giving each child its number. Nothing is written or copied when the folder or the file
// cannot be made.
void PrepareWorkFolders(const CKidList& kids);
// Every child that has a number: its preference files back from its own numbered folder,
// whatever its place in the list now; the folder goes and the number with it.
void SavePrefsFromWorkFolder(const CKidList& kids);
// After an unclean end: the work folder's preference files go back to the children that its
// kidnames.inf names (by their names, as the numbers may have moved), before it is cleared.
void RecoverWorkFolder(const CKidList& kids);

}  // namespace jv
