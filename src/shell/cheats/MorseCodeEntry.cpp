/*
 * Decodes tapped symbols into letters and matches them against a code. AddCheatSignal collects
 * symbols, and Step, called with each frame's time, turns them into a letter once the pause is
 * long enough. Both share one timer, which a new symbol sets back to zero.
 */
#include "shell/cheats/MorseCodeEntry.h"

const std::map<std::string, char, std::less<>>& MorseCodeEntry::MorseCodeMap() {
    static const std::map<std::string, char, std::less<>> map = {
        {"01", 'a'},    {"1000", 'b'},  {"1010", 'c'},  {"100", 'd'},   {"0", 'e'},     {"0010", 'f'},
        {"110", 'g'},   {"0000", 'h'},  {"00", 'i'},    {"0111", 'j'},  {"101", 'k'},   {"0100", 'l'},
        {"11", 'm'},    {"10", 'n'},    {"111", 'o'},   {"0110", 'p'},  {"1101", 'q'},  {"010", 'r'},
        {"000", 's'},   {"1", 't'},     {"001", 'u'},   {"0001", 'v'},  {"011", 'w'},   {"1001", 'x'},
        {"1011", 'y'},  {"1100", 'z'},  {"11111", '0'}, {"01111", '1'}, {"00111", '2'}, {"00011", '3'},
        {"00001", '4'}, {"00000", '5'}, {"10000", '6'}, {"11000", '7'}, {"11100", '8'}, {"11110", '9'},
    };
    return map;
}

void MorseCodeEntry::AddCheatSignal(char symbol) {
    if (symbol != '0' && symbol != '1') return;
    currentCheatSignal += symbol;
    // The sixth symbol is dropped together with the five before it, so the next one starts a fresh
    // letter.
    if (currentCheatSignal.size() > kMaxSymbols) {
        currentCheatSignal.clear();
        currentCheatWord.clear();
    }
    cheatSignalTimer = 0;
}

void MorseCodeEntry::Clear() {
    cheatSignalTimer = 0;
    currentCheatSignal.clear();
    currentCheatWord.clear();
}

bool MorseCodeEntry::Step(float dt, std::string_view code) {
    if (currentCheatSignal.empty()) {
        // The pause of a partly entered word: the letters stay for the next symbol.
        if (currentCheatWord.empty()) return false;
        cheatSignalTimer += dt;
        // Only the timer restarts here; currentCheatWord is left alone.
        if (cheatSignalTimer >= CHEAT_RESET_TIME) cheatSignalTimer = 0;
        return false;
    }
    cheatSignalTimer += dt;
    if (cheatSignalTimer < CHEAT_LETTER_TIME) return false;
    cheatSignalTimer = 0;
    const auto& map = MorseCodeMap();
    auto it = map.find(currentCheatSignal);
    currentCheatSignal.clear();
    if (it == map.end()) {
        currentCheatWord.clear();
        return false;
    }
    currentCheatWord += it->second;
    const size_t last = currentCheatWord.size() - 1;
    // The size test must come first: it keeps code[last] in range when the code is empty or
    // shorter than the word. Comparing the newest letter is enough while the code stays the same,
    // as earlier letters passed this test when added; for "sos", "s" then "o" pass and "e" clears
    // the word.
    if (currentCheatWord.size() > code.size() || code[last] != it->second) {
        currentCheatWord.clear();
        return false;
    }
    if (currentCheatWord.size() < code.size()) return false;
    currentCheatWord.clear();
    return true;
}
