/*
 * Checks the data an exception carries and how it travels through throw, catch and rethrow. A
 * derived class with a log counter makes visible when the logging hook runs and whether the
 * dynamic type survives. The last test covers the separate UpqException family and its copying of
 * messages into a caller's buffer.
 */
#include <gtest/gtest.h>

#include <string>

#include "AException.h"
#include "UpqException.h"

namespace {

class DerivedException : public AException {
 public:
  DerivedException() : AException("derived", 2, recoverable) {}
  const char* name() const override { return "DerivedException"; }
  AException& logExceptionData() override {
    ++logged;
    return *this;
  }
  int logged = 0;

 private:
  // A throw expression uses the static type of *this, so without this override the object would be
  // sliced and caught as a plain AException.
  void throwIt() const override { throw *this; }
};

TEST(AException, FieldsAndSetters) {
  AException e("text", 7, AException::information);
  EXPECT_STREQ(e.getErrorText(), "text");
  EXPECT_EQ(e.getErrorId(), 7u);
  EXPECT_EQ(e.getSeverity(), AException::information);
  EXPECT_STREQ(e.name(), "AException");
  EXPECT_STREQ(e.getLocation().getFileName(), "");
  // The setters return the exception itself, which allows chaining.
  e.setErrorText("other").setErrorId(9).setSeverity(AException::recoverable);
  e.addLocation(AExceptionLocation("f.cpp", nullptr, 12));
  AException copy(e);
  EXPECT_STREQ(copy.getErrorText(), "other");
  EXPECT_EQ(copy.getErrorId(), 9u);
  EXPECT_EQ(copy.getSeverity(), AException::recoverable);
  EXPECT_STREQ(copy.getLocation().getFileName(), "f.cpp");
  // The null function name given above reads back as empty text.
  EXPECT_STREQ(copy.getLocation().getFunctionName(), "");
  EXPECT_EQ(copy.getLocation().getLineNumber(), 12u);
}

TEST(AException, ThrowCarriesTheGivenLocation) {
  AException e("boom", 1, AException::unrecoverable);
  try {
    e.aThrow(AExceptionLocation("a.cpp", "run", 3));
    FAIL() << "aThrow returned";
  } catch (const AException& caught) {
    EXPECT_STREQ(caught.getLocation().getFileName(), "a.cpp");
    EXPECT_STREQ(caught.getLocation().getFunctionName(), "run");
    EXPECT_EQ(caught.getLocation().getLineNumber(), 3u);
    EXPECT_STREQ(caught.getErrorText(), "boom");
  }
}

TEST(AException, DerivedClassIsThrownUnderItsOwnTypeAndRethrownAsItIs) {
  DerivedException e;
  try {
    e.aThrow(AExceptionLocation("b.cpp", "f", 1));
  } catch (DerivedException& caught) {
    // The caught object is a copy of e, so a count of 1 shows that the hook ran before the copy
    // was thrown.
    EXPECT_EQ(caught.logged, 1);
    try {
      caught.aReThrow(AExceptionLocation("c.cpp", "g", 2));
    } catch (const AException& again) {
      EXPECT_STREQ(again.name(), "DerivedException");
      // Equal addresses rule out a second copy, which throwing *this again would have made.
      EXPECT_EQ(&again, &caught) << "a rethrow passes the same object on";
      EXPECT_STREQ(again.getLocation().getFileName(), "c.cpp");
      EXPECT_EQ(caught.logged, 2);
    }
  }
}

TEST(UpqException, KindsShareOneBaseAndReportTheirMessage) {
  char text[8];
  try {
    throw UpqResourceException("lock already held");
  } catch (const UpqException& e) {
    EXPECT_TRUE(e.GetErrorMessage(text, sizeof text));
    // Eight bytes hold seven characters and the terminator, so the message is cut after "lock al".
    EXPECT_STREQ(text, "lock al");
    // A zero size leaves no room even for the terminator and is reported as failure.
    EXPECT_FALSE(e.GetErrorMessage(text, 0));
  }
  char full[64];
  UpqMemoryException().GetErrorMessage(full, sizeof full);
  EXPECT_STRNE(full, "");
  EXPECT_THROW(throw UpqUserException(), UpqException);
}

}  // namespace
