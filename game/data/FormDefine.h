/*
 * Holds a formation id and its level as a plain value that compares by both fields and can be
 * serialized.
 */
#pragma once
#include "engine/io/Serializer.h"

// One unlocked formation and its level.
class FormDefine {
public:
    FormDefine() = default;
    FormDefine(int formId, int formLevel) : FormId(formId), FormLevel(formLevel) {}
    bool operator==(const FormDefine&) const = default;

    int FormId = -1;
    int FormLevel = 1;

    PL_SERIALIZE(FormDefine, FormId, FormLevel)
};
