/*
 * Selects a TutMng's preference key, analytics event, texts and pauses.
 */
#pragma once

enum eTutorialType {
    TUT_FIRST_OPEN = 0,
    TUT_FIRST_BATTLE = 1,
    TUT_INFINITY_BATTLE = 2,
};
