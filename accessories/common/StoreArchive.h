// The archive form of a store: one object list (class "CObList", schema 0) written as an
// object with its class information, holding records of one class of schema 0.
//
// `Stored` is a CObject whose `record` member the list gathers; it names its class in a static
// `runtimeClass` and writes and reads the record in Serialize.
#pragma once

#include <QList>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CArchive.h"

namespace jv::mail {

template <class Stored>
class StoredList : public CObject {
 public:
  static std::unique_ptr<CObject> Create() { return std::make_unique<StoredList>(); }
  static inline const CRuntimeClass runtimeClass = {"CObList", 0, &StoredList::Create};
  const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

  void Serialize(CArchive& archive) override {
    if (archive.IsStoring()) {
      std::vector<CObject*> objects;
      for (auto& item : items) objects.push_back(item.get());
      WriteObjectList(archive, objects);
      return;
    }
    for (std::unique_ptr<CObject>& object : ReadObjectList(archive, &Stored::runtimeClass)) {
      if (!object || object->GetRuntimeClass() != &Stored::runtimeClass) {
        throw CArchiveException("the store holds something other than its records");
      }
      items.emplace_back(static_cast<Stored*>(object.release()));
    }
  }

  std::vector<std::unique_ptr<Stored>> items;
};

// The bytes of a store holding `records`, in order.
template <class Stored, class Record>
std::string EncodeStore(const QList<Record>& records) {
  StoredList<Stored> list;
  for (const Record& record : records) {
    auto item = std::make_unique<Stored>();
    item->record = record;
    list.items.push_back(std::move(item));
  }
  CArchive archive;
  archive.WriteObject(&list);
  return archive.Buffer();
}

// The records of a store's bytes; none when the bytes are not such a store.
template <class Stored, class Record>
std::optional<QList<Record>> DecodeStore(std::string_view bytes) {
  CArchive archive(bytes);
  archive.RegisterClass(&StoredList<Stored>::runtimeClass);
  archive.RegisterClass(&Stored::runtimeClass);
  try {
    std::unique_ptr<CObject> object = archive.ReadObject();
    if (!object || object->GetRuntimeClass() != &StoredList<Stored>::runtimeClass) {
      return std::nullopt;
    }
    QList<Record> records;
    for (const auto& item : static_cast<StoredList<Stored>*>(object.get())->items) {
      records.append(item->record);
    }
    return records;
  } catch (const CArchiveException&) {
    return std::nullopt;
  }
}

}  // namespace jv::mail
