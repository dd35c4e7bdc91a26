/*
 * Encodes the interleaved stereo samples of a bus into an Ogg Vorbis stream held in memory. The
 * settings are checked before any library state exists, then the three header packets are written,
 * then the audio goes through in chunks. After each chunk the encoder is drained: blocks become
 * packets, packets become pages, and pages are appended to the result. A zero-length write ends
 * the stream, and the library objects are released last.
 */
#include "content/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <charconv>

namespace Content {

namespace {

// The page points into memory the Ogg stream owns and reuses, so its bytes are copied out before
// the next library call.
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::optional<std::vector<uint8_t>> OggWriter::Encode(const AudioBus& bus, const Options& options,
                                                      std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::vector<uint8_t>> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bus.Frames() == 0) return fail("no samples to encode");
    // libvorbisenc clamps a quality out of its range; a caller asking for one is mistaken.
    if (!(options.quality >= -0.1f && options.quality <= 1.0f)) {
        // The range test is written negated so that a NaN quality, which fails every comparison,
        // ends up here too.
        char q[32];
        auto r = std::to_chars(q, q + sizeof q, options.quality);
        return fail("the Vorbis encoder refuses the quality " + std::string(q, r.ptr) + " (-0.1 to 1)");
    }
    const int channels = options.mono ? 1 : 2;

    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, bus.SampleRate(), options.quality) != 0) {
        // The info structure was already initialised, so it is cleared on this path as well.
        vorbis_info_clear(&vi);
        return fail("the Vorbis encoder refuses " + std::to_string(channels) + " channel(s) at " +
                    std::to_string(bus.SampleRate()) + " Hz");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, static_cast<int>(options.serial));

    std::vector<uint8_t> out;
    ogg_page page;
    {
        ogg_packet id, comment, code;
        vorbis_analysis_headerout(&vd, &vc, &id, &comment, &code);
        ogg_stream_packetin(&os, &id);
        ogg_stream_packetin(&os, &comment);
        ogg_stream_packetin(&os, &code);
        // The headers stand on pages of their own, as the format asks.
        while (ogg_stream_flush(&os, &page) != 0) Append(out, page);
    }

    // Drains what the encoder has made; once `last` is given, every packet is out.
    auto drain = [&]() {
        // Ogg copies the packet's data on packetin, so one packet variable can serve the whole
        // loop.
        ogg_packet packet;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) Append(out, page);
            }
        }
    };
    constexpr size_t kChunk = 4096;
    const auto& samples = bus.Interleaved();
    // The last chunk may be shorter: 10000 frames go through as 4096, 4096 and 1808.
    for (size_t first = 0; first < bus.Frames(); first += kChunk) {
        const size_t n = std::min(kChunk, bus.Frames() - first);
        // The encoder wants one array per channel, so the left-right pairs are split here.
        float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        for (size_t f = 0; f < n; f++) {
            float l = samples[(first + f) * 2], r = samples[(first + f) * 2 + 1];
            if (options.mono) {
                // Mixing takes the average, so 0.8 and 0.4 give 0.6 and two full-scale sides do
                // not add up past 1.
                buffer[0][f] = std::clamp((l + r) * 0.5f, -1.0f, 1.0f);
            } else {
                buffer[0][f] = std::clamp(l, -1.0f, 1.0f);
                buffer[1][f] = std::clamp(r, -1.0f, 1.0f);
            }
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
    }
    // Zero samples tell the encoder that the input is over. Only then does it release its last
    // blocks, hence the second drain, and the flush after it pushes out a page that is not yet
    // full.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &page) != 0) Append(out, page);

    // Cleared in the reverse order of setup, since the block refers to the analysis state and that
    // state to the info.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace Content
