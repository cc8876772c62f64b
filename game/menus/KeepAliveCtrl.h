#pragma once
// Keeps shared interface objects alive across scene loads: the first holder and everything under
// it survive; a holder made by a later load of the same scene removes itself.
#include "engine/core/Behaviour.h"

class KeepAliveCtrl : public engine::Behaviour {
public:
    static KeepAliveCtrl* Instance();

protected:
    void on_create() override;
    void on_destroy() override;

private:
    bool mIsDuplicate = false;
};
