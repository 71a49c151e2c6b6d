/*
 * Checks a sequence of untyped pointers: inserting around an index, refusing bad indexes, growing,
 * and removing by match or from the front. The fixture gives each test a new sequence and four
 * ints whose addresses serve as entries, so comparisons go by address and not by value. Mutators
 * answer 1 for done and 0 for refused.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AVPSeq.h"

namespace {

class AVPSeqTest : public testing::Test {
 protected:
  void fill(std::initializer_list<int*> entries) {
    for (int* e : entries) seq.addAtEnd(e);
  }
  std::vector<void*> contents() const {
    std::vector<void*> result;
    for (long i = 0; i < seq.size(); ++i) result.push_back(seq.elementAt(i));
    return result;
  }

  int a = 0, b = 0, c = 0, x = 0;
  AVPSeq seq;
};

TEST_F(AVPSeqTest, InsertsAfterAndBefore) {
  fill({&a, &b, &c});
  EXPECT_EQ(seq.addAsNext(&x, 0), 1);
  EXPECT_EQ(contents(), (std::vector<void*>{&a, &x, &b, &c}));
  seq.clear();
  fill({&a, &b, &c});
  EXPECT_EQ(seq.addAsPrevious(&x, 0), 1);
  EXPECT_EQ(contents(), (std::vector<void*>{&x, &a, &b, &c}));
  // With x, a, b, c stored, index 3 is the last entry. The second call gives 5, the size by then,
  // which addAsPrevious takes as "append".
  EXPECT_EQ(seq.addAsNext(&x, 3), 1);
  EXPECT_EQ(seq.addAsPrevious(&x, 5), 1);
  EXPECT_EQ(contents(), (std::vector<void*>{&x, &a, &b, &c, &x, &x}));
}

TEST_F(AVPSeqTest, RejectsIndexesOutOfRange) {
  fill({&a, &b});
  struct Case {
    int (AVPSeq::*add)(void*, long);
    long index;
  };
  // With two entries, addAsNext refuses 2 because no entry stands there, while addAsPrevious
  // refuses only from 3 on. Cut to 32 bits, 1L << 40 would become the valid index 0.
  for (Case c :
       {Case{&AVPSeq::addAsNext, -1}, Case{&AVPSeq::addAsNext, 2}, Case{&AVPSeq::addAsPrevious, -1},
        Case{&AVPSeq::addAsPrevious, 3}, Case{&AVPSeq::addAsNext, 1L << 40}}) {
    EXPECT_EQ((seq.*c.add)(&x, c.index), 0) << c.index;
  }
  EXPECT_EQ(contents(), (std::vector<void*>{&a, &b}));
  AVPSeq empty;
  EXPECT_EQ(empty.addAsNext(&x, 0), 0);
  EXPECT_EQ(empty.addAsPrevious(&x, 0), 1);
}

TEST_F(AVPSeqTest, GrowsBeyondSixteenEntries) {
  std::vector<int> values(40);
  for (int& v : values) seq.addAtEnd(&v);
  seq.addAsPrevious(&x, 16);
  ASSERT_EQ(seq.size(), 41);
  EXPECT_EQ(seq.elementAt(16), &x);
  // Inserting before 16 shifts the later entries: values[15] stays at 15, values[16] moves to 17.
  for (long i = 0; i < 40; ++i) EXPECT_EQ(seq.elementAt(i < 16 ? i : i + 1), &values[i]);
  EXPECT_EQ(seq.elementAt(41), nullptr);
  EXPECT_EQ(seq.elementAt(-1), nullptr);
}

TEST_F(AVPSeqTest, RemovesAndKeepsUniqueEntries) {
  fill({&a, &b, &a});
  EXPECT_EQ(seq.addUniqueAtEnd(&b), 0);
  EXPECT_EQ(seq.addUniqueAtEnd(&c), 1);
  // Only the first match goes: a, b, a, c becomes b, a, c.
  EXPECT_EQ(seq.removeMatching(&a), 1);
  EXPECT_EQ(contents(), (std::vector<void*>{&b, &a, &c}));
  EXPECT_EQ(seq.removeMatching(&x), 0);
  EXPECT_EQ(seq.removeFirst(), &b);
  EXPECT_EQ(seq.removeFirst(), &a);
  EXPECT_EQ(seq.removeFirst(), &c);
  EXPECT_EQ(seq.removeFirst(), nullptr);
  EXPECT_EQ(seq.size(), 0);
}

}  // namespace
