#pragma once
// Renders a song description to stereo samples. It sounds the events of the song's
// score (SongScore), each on the description's beat clock (its tempo points), so the
// music follows the chart's tempo grid exactly; the same description always gives the
// same samples.
//
// Parts: drums (kick, snare, clap, hat, ohat, perc, crash, riser), bass, pad, arp and
// lead. Bass, pad and arp duck under the kick; the lead, arp, pad and snare feed a
// room reverb and a ping-pong delay. The mix is softly saturated and brought to a
// peak of -1 dBFS.
#include <string>

#include "content/AudioBus.h"
#include "content/SongDescription.h"

namespace Content {

class SongRenderer {
public:
    struct Options {
        // Only this part sounds ("kick", "bass", ...); empty for the whole mix. The
        // level is then not normalised, so a part keeps its own scale.
        std::string solo;
    };

    // Seconds of audio a description renders to: its bars (and the ending hit) and the tail.
    static double LengthSeconds(const SongDescription& song);
    static AudioBus Render(const SongDescription& song, const Options& options);
    static AudioBus Render(const SongDescription& song) { return Render(song, Options{}); }
};

}  // namespace Content
