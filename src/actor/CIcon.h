#pragma once
// An animated sprite standing on a map cell: loops its base action by the
// clock, answers no message and is never picked.
#include "actor/CRenderObject.h"

class CIcon : public CRenderObject {
public:
    CIcon() = default;
    ~CIcon() override = default;

    bool OnProcess() override;
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    void Render(const Matrix& view) override;
    void AddToPickTree(const ScreenBox& box, float x, float y) override;
    virtual void SetYellowOverride();
};
