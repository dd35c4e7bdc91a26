// The driving level's road: the pool sizes and the intro's length worked out at the level start,
// and laying, taking up and looking up the road pieces while the level plays.
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "gameplay/drive/DriveLevel.h"
#include "gameplay/track/RaceTrack.h"

using engine::Quat;
using engine::Vec3;

namespace DriveGame {

namespace {
constexpr const char* TAG = "[DriveLevel] ";
}  // namespace

std::map<std::string, int> DriveLevel::SimulatePoolCounts(const std::string& introName, int introCount,
                                                          float introLength,
                                                          const std::vector<Music::TrackData>& runs,
                                                          const std::map<std::string, float>& lengths) {
    struct Entry {
        const std::string* name;
        double end;
    };
    const double window = SPAWN_DISTANCE + UNSPAWN_DISTANCE;
    std::deque<Entry> list;
    std::map<std::string, int> inList;  // entries per name now
    std::map<std::string, int> maxCounts;
    for (int i = 0; i < introCount; ++i) {
        list.push_back({&introName, static_cast<double>(introLength) * (i + 1 - introCount)});
        inList[introName]++;
    }

    int lastRun = -1;
    for (int i = 0; i < static_cast<int>(runs.size()); ++i)
        if (runs[i].Count >= 1) lastRun = i;

    double sum = 0;
    for (int r = 0; r <= lastRun; ++r) {
        const Music::TrackData& run = runs[r];
        if (run.Count < 1) continue;
        auto lit = lengths.find(run.Name);
        const double m = lit == lengths.end() ? 0.0 : lit->second;
        if (!(m > 0)) continue;  // a piece of no length cannot fill the window
        const bool last = r == lastRun;
        for (int64_t k = 0; last || k < run.Count; ++k) {
            sum += m;
            list.push_back({&run.Name, sum});
            inList[run.Name]++;
            for (const auto& [n, count] : inList) maxCounts[n] = std::max(maxCounts[n], count);

            const double threshold = sum - window;
            if (list.front().end >= threshold) continue;  // nothing drops out yet
            // The window is full; once it holds nothing but this run, more pieces of the run
            // only repeat the same counts.
            const bool onlyThisRun = inList[run.Name] == static_cast<int>(list.size());
            if (last && onlyThisRun) return maxCounts;
            while (!list.empty() && list.front().end < threshold) {
                inList[*list.front().name]--;
                list.pop_front();
            }
            if (onlyThisRun) break;
        }
    }
    return maxCounts;
}

bool DriveLevel::CountIntroPieces() {
    introPieceCount = introTrackCount;
    if (introTrackCount <= 0) return true;  // the scene lays no intro
    // The car starts where the song clock starts; a pause before the song restarts the clock
    // 1 s before 0, which lies further back when the lead-in is below 0. A hundredth of a unit
    // more keeps rounding from leaving the car on the road's very first edge.
    const double leadIn = map.leadInTime / 1000.0;
    const double behind = -GetCurrentDistance() + std::max(0.0, -leadIn) * runSpeed + 0.01;
    const double needed = std::ceil(behind / *GetTrackLength(introTrackName));
    if (!(needed <= MAX_INTRO_PIECE_COUNT)) {
        FailBegin("the lead-in needs more than " + std::to_string(MAX_INTRO_PIECE_COUNT) +
                  " intro pieces of \"" + introTrackName + "\"");
        return false;
    }
    introPieceCount = std::max(introTrackCount, static_cast<int>(needed));
    return true;
}

void DriveLevel::CreatePools() {
    std::map<std::string, float> lengths;
    for (const Music::TrackData& run : tracks) lengths[run.Name] = *GetTrackLength(run.Name);
    const float h = introPieceCount > 0 ? *GetTrackLength(introTrackName) : 0.0f;
    const std::map<std::string, int> counts =
        SimulatePoolCounts(introTrackName, introPieceCount, h, tracks, lengths);

    engine::Transform* parent = trackRoot ? &trackRoot->transform() : &transform();
    for (const auto& [trackName, count] : counts) {
        auto templ = GetTrackTemplate(trackName);
        if (!templ) continue;  // checked by ValidateLevel
        std::deque<engine::Ref<RaceTrack>>& pool = trackPools[trackName];
        for (int i = 0; i < count + 5; ++i) {
            engine::Object* o = engine::Instantiate(*templ, parent);
            RaceTrack* piece = o ? o->GetComponent<RaceTrack>() : nullptr;
            if (!piece) continue;
            piece->SetActive(false);
            pool.emplace_back(piece);
        }
    }
}

std::shared_ptr<engine::Template> DriveLevel::GetTrackTemplate(const std::string& trackName) {
    return GetTemplate(envName.empty() ? "Tracks/" + trackName : "Tracks/" + envName + "/" + trackName);
}

std::optional<float> DriveLevel::GetTrackLength(const std::string& trackName) {
    auto it = trackLengthCache.find(trackName);
    if (it != trackLengthCache.end()) return it->second;
    auto templ = GetTrackTemplate(trackName);
    if (!templ) return std::nullopt;
    if (!bakedLengthsRead) {
        bakedLengthsRead = true;
        const std::string folder = (templatePath.empty() ? "" : templatePath + "/") + "Tracks/" +
                                   (envName.empty() ? "" : envName + "/");
        bakedLengths = SegmentLengths::LoadFolder(folder);
    }
    std::optional<float> length = bakedLengths ? bakedLengths->Length(trackName) : std::nullopt;
    if (!length) {
        // Not baked: the length is speed x time of the template's road piece, and an
        // instance is the one place its fields are read, so one is made and thrown away.
        engine::Object* o = engine::Instantiate(*templ, &transform());
        if (!o) return std::nullopt;
        if (RaceTrack* piece = o->GetComponent<RaceTrack>()) length = piece->GetLength();
        engine::Object::Destroy(o);
    }
    if (length) trackLengthCache[trackName] = *length;
    return length;
}

const std::deque<engine::Ref<RaceTrack>>* DriveLevel::GetTrackPool(const std::string& trackName) const {
    auto it = trackPools.find(trackName);
    return it == trackPools.end() ? nullptr : &it->second;
}

RaceTrack* DriveLevel::SpawnTrack(const std::string& trackName) {
    auto it = trackPools.find(trackName);
    if (it == trackPools.end()) return nullptr;
    std::deque<engine::Ref<RaceTrack>>& pool = it->second;
    while (!pool.empty() && !pool.front()) pool.pop_front();  // destroyed from outside

    RaceTrack* piece = pool.empty() ? nullptr : pool.front().Get();
    bool fromPool = piece != nullptr;
    if (piece) {
        auto onRoad = std::find(activeTracks.begin(), activeTracks.end(), engine::Ref<RaceTrack>(piece));
        if (onRoad != activeTracks.end()) {
            if (piece->GetEndDistance() >= GetCurrentDistance() - UNSPAWN_DISTANCE) {
                // Still under or ahead of the car (a long hold asked for road far ahead):
                // the pool grows rather than pull the road from under the car.
                piece = nullptr;
                fromPool = false;
            } else {
                activeTracks.erase(onRoad);
            }
        }
    }
    if (!piece) {
        auto templ = GetTrackTemplate(trackName);
        engine::Transform* parent = trackRoot ? &trackRoot->transform() : &transform();
        engine::Object* o = templ ? engine::Instantiate(*templ, parent) : nullptr;
        piece = o ? o->GetComponent<RaceTrack>() : nullptr;
        if (!piece) return nullptr;
        engine::Log::Warning(std::string(TAG) + "the pool of \"" + trackName + "\" grows to " +
                             std::to_string(pool.size() + 1) + " pieces");
    }

    if (!piece->IsActive()) piece->SetActive(true);
    activeTracks.emplace_back(piece);
    piece->SetPosition(endTrackPosition);
    piece->SetRotation(endTrackRotation);
    piece->SetStartDistance(endTrackDistance);
    piece->Reset();
    if (fromPool) pool.pop_front();
    pool.emplace_back(piece);  // round-robin: the oldest piece is reused first

    endTrackPosition = piece->GetEndPosition();
    endTrackRotation = piece->GetEndRotation();
    endTrackDistance += piece->GetLength();
    return piece;
}

RaceTrack* DriveLevel::SpawnTrack() {
    if (tracks.empty()) return nullptr;
    Music::TrackData& run = tracks.front();
    RaceTrack* piece = SpawnTrack(run.Name);
    if (run.Count > 1)
        run.Count--;
    else if (tracks.size() > 1)
        tracks.erase(tracks.begin());
    return piece;
}

void DriveLevel::ProcessTrack(float curDistance) {
    while (!activeTracks.empty()) {
        RaceTrack* front = activeTracks.front().Get();
        if (front && front->GetEndDistance() >= curDistance - UNSPAWN_DISTANCE) break;
        if (front) front->SetActive(false);
        activeTracks.pop_front();
    }
    while (endTrackDistance < curDistance + SPAWN_DISTANCE)
        if (!SpawnTrack()) break;
}

RaceTrack* DriveLevel::GetTransform(float distance, float offset, Vec3& position, Quat& rotation) {
    while (activeTracks.empty() || !activeTracks.back() || activeTracks.back()->GetEndDistance() < distance)
        if (!SpawnTrack()) break;
    for (const engine::Ref<RaceTrack>& ref : activeTracks) {
        RaceTrack* piece = ref.Get();
        if (piece && piece->IsDistanceInside(distance)) {
            piece->GetTransform(distance - piece->GetStartDistance(), offset, position, rotation);
            return piece;
        }
    }
    position = Vec3::Zero();
    rotation = Quat::Identity();
    return nullptr;
}

}  // namespace DriveGame
