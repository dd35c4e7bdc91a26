#pragma once
// Ad pacing from the remote configuration, in whole seconds and counts.
namespace Orvane {

struct AdsFrequencyDef {
    int DelayLoadRV = 10;   // before a rewarded video is loaded again
    int DelayLoadInt = 10;  // before an interstitial is loaded again
    int Interstitial = 10;  // after an interstitial closes, before the next load
    int RetryTime = 10;     // between retries of a failed load
    int WaitingTime = 10;   // once the retries are used up
    int NumOfRetry = 3;     // failed loads before the longer wait

    template <class V>
    void Fields(V& v) {
        v("DelayLoadRV", DelayLoadRV);
        v("DelayLoadInt", DelayLoadInt);
        v("Interstitial", Interstitial);
        v("RetryTime", RetryTime);
        v("WaitingTime", WaitingTime);
        v("NumOfRetry", NumOfRetry);
    }
    bool operator==(const AdsFrequencyDef&) const = default;
};

}  // namespace Orvane
