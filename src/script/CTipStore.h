#pragma once
// The tips of the tip-of-the-day window and the guild tip window, read once
// on first use from their text file: lines end with LF, a tip ends with '#'.
// A store is loaded at most once per run, whatever the outcome.
// Main thread only.
#include <functional>
#include <string>
#include <vector>

// What the store asks of the layers above; unset members answer the home
// service's way.
struct TipSources {
    int serviceType = 0;
    // The login screen's language flag (service 19): true for the first
    // language, false for English.
    std::function<bool()> firstLanguage;
    // CLanguage::LocalizePath.
    std::function<std::string(const std::string&)> localizePath;
};

class CTipStore {
public:
    using Tip = std::vector<std::string>;

    explicit CTipStore(TipSources sources = {});

    // Loads the guild tips on first use, then copies every tip.
    void GetGuildTips(std::vector<Tip>& out);
    // Loads the tips of the day on first use. An index outside the list
    // answers the first tip, an empty tip when there is none.
    const Tip& GetTipOfTheDay(int index);
    // Loads the tips of the day on first use; their number.
    int CountTipsOfTheDay();

    // False when the file cannot be read; a store already loaded stays as it
    // is and answers whether it holds tips.
    bool LoadGuildTips();
    bool LoadTipsOfTheDay();

    // Tips of a file's text; the lines of an unfinished last tip are dropped.
    static std::vector<Tip> ParseTips(const std::string& text);

private:
    bool LoadFrom(const std::string& text, bool found);
    // The home-folder file read as a text stream (CR LF becomes LF).
    bool ReadTextFile(const std::string& name, std::string& text) const;
    // The data file read through the resource layer, bytes unchanged.
    bool ReadDataFile(const std::string& name, std::string& text) const;

    TipSources sources_;
    bool loaded_ = false;
    std::vector<Tip> tips_;
};
