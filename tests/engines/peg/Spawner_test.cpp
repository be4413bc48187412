#include "engines/peg/Spawner.hpp"

#include <gtest/gtest.h>

#include "support/test_run.hpp"

using engines::peg::SpawnLocation;
using engines::peg::Spawner;

TEST(PegSpawner, TakesFromTheFrontGivesBackAtTheEndAndKeepsEveryReservation) {
  testing_support::RunFixture f;
  auto list = std::make_shared<std::vector<SpawnLocation>>(
      std::vector<SpawnLocation>{{10, 20, 30.0f, 40.0f}, {50, 60, 30.0f, 40.0f}});
  Spawner spawner(f.run(), list);
  EXPECT_EQ(spawner.availableSpawnLocations, list);  // the caller's list itself

  auto first = spawner.ReserveLocation();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->x, 10);
  EXPECT_EQ(list->size(), 1u);
  EXPECT_EQ(spawner.GetAvailableLocationCount(), 1);

  // A location matched on the fields it has: x and y alone find the sized entry.
  auto next = spawner.ConsumeAndReserveLocation({10, 20});
  ASSERT_TRUE(next);
  EXPECT_EQ(next->x, 50);
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0], (SpawnLocation{10, 20, 30.0f, 40.0f}));

  // A size that differs, or a place never reserved, gives nothing back.
  spawner.ConsumeLocation({50, 60, 31.0f, std::nullopt});
  spawner.ConsumeLocation({99, 99});
  EXPECT_EQ(spawner.GetAvailableLocationCount(), 1);
  EXPECT_EQ(spawner.reservedSpawnLocations.size(), 2u);

  spawner.ReserveLocation();
  EXPECT_FALSE(spawner.HasAvailableLocation());
  EXPECT_FALSE(spawner.ReserveLocation());
  EXPECT_EQ(spawner.reservedSpawnLocations.size(), 3u);
}
