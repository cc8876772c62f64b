#pragma once

enum eTutorialType {
    TUT_FIRST_OPEN = 0,
    TUT_FIRST_BATTLE = 1,
    TUT_INFINITI_BATTLE = 2,
};
