// The root of the desk's archived and grid classes: a class record with a name, a schema and,
// for classes that archives may make, a factory; and the record an object writes of itself.
#pragma once

#include <cstdint>
#include <memory>

#include "JvwsSharedExport.h"

class CArchive;
class CObject;

struct CRuntimeClass {
  const char* m_lpszClassName;
  // The record's version; kNotSerializable for a class whose objects are never archived.
  uint16_t m_wSchema;
  // Makes an empty object for reading; null for a class archives cannot make.
  std::unique_ptr<CObject> (*m_pfnCreateObject)();

  static constexpr uint16_t kNotSerializable = 0xFFFF;
};

class JVWSSHARED_EXPORT CObject {
 public:
  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const = 0;
  // Writes the object's record into a storing archive, or reads it from a loading one.
  virtual void Serialize(CArchive& archive);
};
