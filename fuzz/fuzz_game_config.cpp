// The configuration and analytics-queue images ("save.bin", "data.bin", "tracking.bin")
// from outside: read, turned into records, written and read back; never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/data/NrbfReader.h"
#include "engine/data/NrbfWriter.h"
#include "services/analytics/TrackingQueueImage.h"
#include "services/config/GameConfigImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = engine::NrbfReader::Read(std::span<const std::uint8_t>(data, size));
    if (!value) return 0;
    if (auto config = Orvane::GameConfigImage::FromImage(*value)) {
        // What was read must write and read back as the same record.
        auto bytes = engine::NrbfWriter::Write(Orvane::GameConfigImage::ToImage(*config));
        if (!bytes) std::abort();
        auto again = engine::NrbfReader::Read(*bytes);
        if (!again || Orvane::GameConfigImage::FromImage(*again) != config) std::abort();
    }
    if (auto events = Orvane::SDK::TrackingQueueImage::FromImage(*value)) {
        auto bytes = engine::NrbfWriter::Write(Orvane::SDK::TrackingQueueImage::ToImage(*events));
        if (!bytes || !engine::NrbfReader::Read(*bytes)) std::abort();
    }
    return 0;
}
