#pragma once
// Reading the content sources and the shipped bundles in the content tests.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "content/RoadCatalogue.h"
#include "content/SongDescription.h"
#include "engine/data/ZipArchive.h"
#include "gameplay/music/Beatmap.h"
#include "gameplay/music/BeatmapReader.h"
#include "support/ShippedSongs.h"

namespace ContentTest {

inline std::string ReadText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The songs that ship, by the name of their folder under tools/songs and of their bundle.
inline const std::vector<std::string>& ShippedSongs() { return testsupport::ShippedSongs(); }

inline Content::SongDescription ShippedSong(const std::string& name) {
    std::string error;
    auto song = Content::SongDescription::Parse(
        ReadText(std::string(DG_SONGS_SOURCE) + "/" + name + "/song.json"), &error);
    EXPECT_TRUE(song) << name << ": " << error;
    return song ? *song : Content::SongDescription{};
}

// The bundle the build made (the "songs" target), or null with a failure.
inline std::unique_ptr<engine::ZipArchive> ShippedBundle(const std::string& name) {
    std::string error;
    auto zip = engine::ZipArchive::OpenFile(std::string(DG_SONGS_INSTALL) + "/" + name, &error);
    EXPECT_TRUE(zip) << error << " (the build's \"songs\" target makes the bundles)";
    return zip;
}

// The road pieces the charts may name: the road baker's table.
inline Content::RoadCatalogue ShippedRoads() {
    std::string error;
    auto roads = Content::RoadCatalogue::Parse(
        ReadText(std::string(DG_ASSETS_DIR) + "/Resources/Tracks/SegmentLengths.json"), &error);
    EXPECT_TRUE(roads) << error;
    return roads ? *roads : Content::RoadCatalogue{};
}

// A beatmap as the driving level reads it: "checkpoint" is its hit event.
inline Music::Beatmap ReadChart(const std::string& text) {
    Music::Beatmap map;
    Music::BeatmapReader reader([](std::string_view name) { return name == "checkpoint"; });
    EXPECT_TRUE(reader.Read(text, map)) << reader.GetError();
    return map;
}

}  // namespace ContentTest
