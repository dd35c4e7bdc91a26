#pragma once
// The songs that ship, by the name of their folder under tools/songs, of their bundle under
// assets/StreamingAssets/Songs and of their level scene.
#include <string>
#include <vector>

namespace testsupport {

inline const std::vector<std::string>& ShippedSongs() {
    static const std::vector<std::string> kSongs = {"demo_song_1", "demo_song_2", "demo_song_3",
                                                    "demo_song_4", "demo_song_5", "demo_song_6",
                                                    "demo_song_7", "demo_song_8"};
    return kSongs;
}

}  // namespace testsupport
