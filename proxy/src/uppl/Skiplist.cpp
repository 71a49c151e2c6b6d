/*
 * Draws node levels: about 55% of nodes get level 0, 25% level 1.
 */
#include "Skiplist.h"

#include <random>

int SkiplistDrawLevel() {
  thread_local std::minstd_rand generator{std::random_device{}()};
  std::bernoulli_distribution further(0.45);
  int level = 0;
  while (level < SkiplistMaxLevel && further(generator)) ++level;
  return level;
}
