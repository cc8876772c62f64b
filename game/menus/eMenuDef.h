#pragma once

// The pages and panels of the main scene's interface; MENU_COUNT also stands for "no current page".
enum eMenuDef : int {
    MENU_MAIN = 0,
    MENU_STAGE = 1,
    MENU_LEVEL_INFO = 2,
    MENU_TROOP = 3,
    MENU_TROOP_DETAIL = 4,
    MENU_TROOP_SHOP = 5,
    MENU_COMMANDER = 6,
    MENU_FORM = 7,
    MENU_REWARD_PATH = 8,
    MENU_DAILY_MISSION = 9,
    MENU_ROULETTE = 10,
    MENU_SETTING = 11,
    MENU_IDLE_REWARD = 12,
    MENU_PORTAL_POPUP = 13,
    MENU_INFINITY_BATTLE = 14,
    MENU_COUNT = 15,
};

enum E_MENU_TRANSITION_DIR : int {
    E_ANIM_NONE = 0,
    E_ANIM_VERTICAL_LTR = 1,
    E_ANIM_VERTICAL_RTL = 2,
    E_ANIM_HORIZONTAL = 3,
};

enum E_MENU_TRANSITION_TYPE : int {
    E_JUMP_IN = 1,   // slide into view
    E_JUMP_OUT = 2,  // slide out of view
};
