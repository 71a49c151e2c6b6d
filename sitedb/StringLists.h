// The string file's lists after a writer died part-way through a store or a release: opening
// a database checks them against the texts of the records in use and makes them again when
// they do not agree (StringFile::listsSound), so the next store finds them whole.
#pragma once

namespace sitedb {

class SiteDatabase;

// Read lock. True when the lists agree with the records, or when a record of the used list
// cannot be read (which texts stay is then not known).
bool StringListsSound(SiteDatabase& database);

// Write lock. Makes the lists again from the records' texts when they do not agree; nothing
// when a record cannot be read. False when they needed it and a write failed.
bool RepairStringLists(SiteDatabase& database);

}  // namespace sitedb
