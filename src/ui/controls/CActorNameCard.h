#pragma once
// What the client shows about an actor beside its name: the name, a bracketed
// addition, a second line of two texts, a title, a line above the name and a
// group icon. The name-card holder fills it; the name plate draws it. Texts
// are in the service's code page.
#include <cstdint>
#include <string>

struct CActorNameCard {
    std::string name;
    std::string nameSuffix;
    std::string secondLine;
    std::string secondLineTag;
    std::string title;
    std::string topLine;
    int32_t groupIconId = 0;  // 0: none
    uint8_t isComplete = 0;   // 1 once the server sent the whole card

    // Empties the texts and the icon; whether the card came whole stays.
    void Clear() {
        name.clear();
        nameSuffix.clear();
        secondLine.clear();
        secondLineTag.clear();
        title.clear();
        topLine.clear();
        groupIconId = 0;
    }
};
