// What a handler reports, and the one table that turns it into the engine status.
#pragma once

#include "vrxsim.h"

#include <cstdint>

namespace vrxsim {

// What handlers return in place of engine codes. The numeric values carry no meaning, since
// engineStatus maps by name, so the order is free; a new value needs its own case there or it
// reports an internal error.
enum class Outcome {
    Ok,
    ListCut,
    UnknownMessage,
    UnknownTag,
    NotConnected,
    InputTooShort,
    InvalidParameter,
    NullBuffer,
    WrongObject,
    CheckCondition,
    NotReady,
    Busy,
    ReplyTooSmall,
    UnsupportedPage,
    NoTask,
    WrongState,
    InternalError,
    NoScenario,
    StateFileError,
};

// A failure answers an empty reply; a list cut short is a success.
constexpr bool isFailure(Outcome outcome) { return outcome != Outcome::Ok && outcome != Outcome::ListCut; }

// The switch has no default label, which lets a compiler warn when a new outcome has no case. A
// cut list maps to a warning code of its own, so success is judged with isFailure and not by
// comparing the outcome with Ok.
constexpr uint32_t engineStatus(Outcome outcome) {
    switch (outcome) {
        case Outcome::Ok: return 0;
        case Outcome::ListCut: return VRXSIM_WARN_LIST_CUT;
        case Outcome::UnknownMessage: return VRXSIM_ERR_UNKNOWN_MESSAGE;
        case Outcome::UnknownTag: return VRXSIM_ERR_UNKNOWN_TAG;
        case Outcome::NotConnected: return VRXSIM_ERR_NOT_CONNECTED;
        case Outcome::InputTooShort: return VRXSIM_ERR_INPUT_TOO_SHORT;
        case Outcome::InvalidParameter: return VRXSIM_ERR_INVALID_PARAMETER;
        case Outcome::NullBuffer: return VRXSIM_ERR_NULL_BUFFER;
        case Outcome::WrongObject: return VRXSIM_ERR_WRONG_OBJECT;
        case Outcome::CheckCondition: return VRXSIM_ERR_CHECK_CONDITION;
        case Outcome::NotReady: return VRXSIM_ERR_NOT_READY;
        case Outcome::Busy: return VRXSIM_ERR_BUSY;
        case Outcome::ReplyTooSmall: return VRXSIM_ERR_REPLY_TOO_SMALL;
        case Outcome::UnsupportedPage: return VRXSIM_ERR_UNSUPPORTED_PAGE;
        case Outcome::NoTask: return VRXSIM_ERR_NO_TASK;
        case Outcome::WrongState: return VRXSIM_ERR_WRONG_STATE;
        case Outcome::InternalError: return VRXSIM_ERR_INTERNAL;
        case Outcome::NoScenario: return VRXSIM_ERR_NO_SCENARIO;
        case Outcome::StateFileError: return VRXSIM_ERR_STATE_FILE;
    }
    // Reached only by a value outside the named ones, such as one cast from an integer.
    return VRXSIM_ERR_INTERNAL;
}

}  // namespace vrxsim
