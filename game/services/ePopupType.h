#pragma once

enum ePopupType : int {
    POPUP_CONFIRM = 0,  // OK only
    POPUP_OPTION = 1,   // OK and Cancel
};
