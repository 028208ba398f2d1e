#pragma once
// A keystroke composer for Vietnamese: plain Latin keys become letters with
// diacritics and tone marks (code page 1258: base letter plus combining
// tone), by the TELEX or the VNI convention. Nothing in the input path uses
// it yet; it is ready for a service that types Vietnamese on the client.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CInputMode {
public:
    virtual ~CInputMode() = default;
    virtual bool IsModifierKey(int key, int historyCount, int baseKey) = 0;
    // The new letter index, 1000 (the same modifier twice: undo) or -1 (not
    // applicable; the mode is reset).
    virtual int Apply(int key, int baseKey, int index) = 0;
    virtual void Reset();

    int lastModifier = 127;
    int toneState = -1;   // 0 none, else 1 + tone
    int shapeState = -1;  // the last shape modifier

protected:
    // x with its tone set to t (0..4), a previous tone undone first.
    int SetTone(int x, int t);
};

class TELEXInputMode : public CInputMode {
public:
    bool IsModifierKey(int key, int historyCount, int baseKey) override;
    int Apply(int key, int baseKey, int index) override;
};

class VNIInputMode : public CInputMode {
public:
    bool IsModifierKey(int key, int historyCount, int baseKey) override;
    int Apply(int key, int baseKey, int index) override;
};

class CVietComposer {
public:
    static constexpr int kIdle = 1001;
    static constexpr int kWaitingBase = 1002;
    static constexpr int kComposing = 1003;

    // 0 VNI, 1 TELEX; the same kind again changes nothing; another leaves no mode.
    void SetMode(int kind);
    bool IsComposeKey(int key);
    // The state after the key; `out` receives the composed bytes (code page
    // 1258) and firstChange whether the letter changed for the first time.
    int ProcessKey(int key, std::string& out, bool& firstChange);
    int State() const { return m_state; }
    int Index() const { return m_index; }
    // The two bytes (or one) of a letter index for a typed base key.
    static std::string LetterBytes(int index, int baseKey);

private:
    void ResetToIdle();

    std::unique_ptr<CInputMode> m_mode;
    int m_kind = -1;
    int m_baseKey = 0;
    int m_index = 0;
    int m_state = kIdle;
    std::vector<int> m_history;
};

// Sends composed characters to a target as message 0x464 (character in
// wParam, 1 in lParam); a replaced character is first removed with one
// backspace, two when the previous output was two bytes.
class CVietInputTarget {
public:
    using Sink = void (*)(void* context, uint32_t message, uintptr_t wParam, intptr_t lParam);
    CVietInputTarget(CVietComposer& composer, Sink sink, void* context)
        : m_composer(composer), m_sink(sink), m_context(context) {}
    // A key-down of Ctrl (17) or Alt (18) and their release toggle the
    // composer when both were held. True when the key was consumed.
    bool OnKey(int key, bool down);
    bool Enabled() const { return m_enabled; }

private:
    void Send(uintptr_t character);

    CVietComposer& m_composer;
    Sink m_sink;
    void* m_context;
    bool m_enabled = true;
    bool m_ctrlDown = false;
    bool m_altDown = false;
    std::string m_lastSent;
};
