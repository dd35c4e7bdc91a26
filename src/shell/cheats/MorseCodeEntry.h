#pragma once
// Entry of a code tapped in Morse: symbols ("0" a dot, "1" a dash) build a letter, a pause of
// CHEAT_LETTER_TIME ends it, and the letters spelled so far are checked against the code as
// each one is added. The full code, spelled exactly, reports a match once and starts over; an
// unknown letter, a wrong letter or a sixth symbol in one letter drops everything entered.
// A word that waits CHEAT_RESET_TIME for its next symbol keeps its letters. An empty code
// never matches. Fed with unscaled time, so entry works while the game is paused.
// The settings screen and the scene's cheat manager share this one decoder.
#include <map>
#include <string>
#include <string_view>

class MorseCodeEntry {
public:
    static constexpr float CHEAT_LETTER_TIME = 0.5f;
    static constexpr float CHEAT_RESET_TIME = 3.0f;
    static constexpr size_t kMaxSymbols = 5;

    // The International Morse code of a to z and 0 to 9, dot "0", dash "1".
    static const std::map<std::string, char, std::less<>>& MorseCodeMap();

    // Appends a symbol ('0' or '1'; anything else is ignored) and restarts the pause timer.
    void AddCheatSignal(char symbol);
    // One frame of entry; true on the frame the code is completed.
    bool Step(float unscaledDeltaTime, std::string_view code);
    void Clear();

    const std::string& CurrentSignal() const { return currentCheatSignal; }
    const std::string& CurrentWord() const { return currentCheatWord; }

private:
    float cheatSignalTimer = 0;
    std::string currentCheatSignal;
    std::string currentCheatWord;
};
