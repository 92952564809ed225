/* Control API of the simulated engine (vrxeng32.dll), for tests, vrxctl and the demo.
 * The engine itself is reached only through VRX_Engine. Tests resolve these functions with
 * dlsym/GetProcAddress from the same library the bridge loaded, so they see the same state. */
#ifndef VRXSIM_H
#define VRXSIM_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32) && defined(VRXSIM_BUILDING)
#define VRXSIM_API __declspec(dllexport)
#elif defined(_WIN32)
#define VRXSIM_API __declspec(dllimport)
#else
#define VRXSIM_API __attribute__((visibility("default")))
#endif

/* Statuses of the simulated engine's own. Bit 31 set: the call failed; clear: a warning. */
#define VRXSIM_WARN_LIST_CUT 0x00000001u         /* list cut at a whole entry to fit the reply */
#define VRXSIM_ERR_UNKNOWN_MESSAGE 0x80000101u   /* no such message code */
#define VRXSIM_ERR_UNKNOWN_TAG 0x80000102u       /* the tag names no object */
#define VRXSIM_ERR_NOT_CONNECTED 0x80000103u     /* engine id is not the current connection's */
#define VRXSIM_ERR_INPUT_TOO_SHORT 0x80000104u   /* input shorter than the message needs */
#define VRXSIM_ERR_INVALID_PARAMETER 0x80000105u /* an input field has a value not allowed */
#define VRXSIM_ERR_NULL_BUFFER 0x80000106u       /* reply or input buffer pointer is null */
#define VRXSIM_ERR_WRONG_OBJECT 0x80000107u      /* message not meant for this kind of object */
#define VRXSIM_ERR_CHECK_CONDITION 0x80000108u   /* SCSI command refused (illegal request) */
#define VRXSIM_ERR_NOT_READY 0x80000109u         /* SCSI target not ready (formatting, failed) */
#define VRXSIM_ERR_BUSY 0x8000010Au              /* object busy (format running, array member) */
#define VRXSIM_ERR_REPLY_TOO_SMALL 0x8000010Bu   /* a fixed record does not fit the reply buffer */
#define VRXSIM_ERR_UNSUPPORTED_PAGE 0x8000010Cu  /* mode page not supported by the device */
#define VRXSIM_ERR_NO_SCENARIO 0x8000010Du       /* connect refused: no scenario loaded */
#define VRXSIM_ERR_STATE_FILE 0x8000010Eu        /* the state file cannot serve */
#define VRXSIM_ERR_NOT_CAPTURED 0x8000010Fu     /* replay: the capture holds no such exchange */
#define VRXSIM_ERR_NO_TASK 0x80000120u         /* no background task runs on the object */
#define VRXSIM_ERR_WRONG_STATE 0x80000121u     /* the object's state forbids it (verify degraded) */
#define VRXSIM_ERR_INTERNAL 0x800001FFu          /* the simulator itself failed (memory) */

/* What a real engine refuses, the simulator refuses too, leaving the object as it was:
 *   setting the state (message 82) of an enclosure processor or an array: VRXSIM_ERR_WRONG_OBJECT;
 *   START STOP UNIT with load/eject to a disk without a removable medium, or to an enclosure
 *   processor (which has no such command): VRXSIM_ERR_CHECK_CONDITION.
 * VRXSIM_ERR_NO_SCENARIO: the scenario VRXSIM_SCENARIO or vrxsim_load_scenario[_text] named could
 * not be loaded; VRXSIM_ERR_STATE_FILE: the state file (VRXSIM_STATE) could not be locked, read,
 * replayed or written. Both write the reason (file, place, problem) on stderr. */

#define VRXSIM_FAULT_STATUS 0x80000001u /* an injected fault whose rule names no status */

#ifdef __cplusplus
extern "C" {
#endif

/* One engine call as the simulator saw it. The byte pointers stay valid until the log is cleared,
 * the simulator is reset or a scenario is loaded. */
typedef struct VrxSimCall {
    uint32_t engineId;
    uint32_t message;
    uint32_t tag;
    uint32_t status;
    const uint8_t* input; /* the input buffer's first writeIndex bytes */
    uint32_t inputLength;
    const uint8_t* reply; /* the reply as written into the reply buffer */
    uint32_t replyLength;
} VrxSimCall;

/* Back to the scenario loaded at start (VRXSIM_SCENARIO or, when that is unset, the built-in
 * default; VRXSIM_STATE read again): state, clock, call log, fault rules and raw replies all start
 * anew. A state file is left as it is: the next connect, or the next call that may change the
 * state, brings its calls back. */
VRXSIM_API void vrxsim_reset(void);

/* Loads a scenario (a JSON file, or JSON text) in place of the current state and resets the log,
 * faults and clock; the connection stays. 0 on success; otherwise nonzero and `error` (room bytes)
 * says file, place and problem, and the engine is left without a scenario: the connection is
 * dropped and connects answer VRXSIM_ERR_NO_SCENARIO until a scenario loads or vrxsim_reset. */
VRXSIM_API int vrxsim_load_scenario(const char* path, char* error, size_t room);
VRXSIM_API int vrxsim_load_scenario_text(const char* json, char* error, size_t room);

/* Reads a scenario file as vrxsim_load_scenario would, without touching the simulator's state.
 * 0 when it is valid, and `message` holds its warnings, one a line (empty when it has none: a
 * warning says what the scenario cannot do, such as progress tasks without a clock); otherwise
 * nonzero and `message` says file, place and problem. */
VRXSIM_API int vrxsim_check_scenario(const char* path, char* message, size_t room);

/* The call log, oldest first. vrxsim_call_at returns 0 when i is out of range. */
VRXSIM_API size_t vrxsim_call_count(void);
VRXSIM_API int vrxsim_call_at(size_t i, VrxSimCall* out);
VRXSIM_API void vrxsim_clear_log(void);

/* A fault rule, as text: space-separated key=value pairs.
 *   message=N        message code (required; decimal or 0x hex)
 *   tag=N|any        target tag (default any)
 *   skip=N           let the first N matching calls through before the rule applies (default 0)
 *   count=N          how many matching calls it applies to; -1 = every time (default 1)
 *   status=N         engine status to answer (default 0x80000001)
 *   reply=keep|none|short:N|hex:HEX   keep the real reply (default: none unless status is 0),
 *                    answer an empty reply, cut the real reply to N bytes, or answer these bytes
 * Rules are tried in the order added. 0 on success, nonzero (and `error` filled) on a bad rule. */
VRXSIM_API int vrxsim_add_fault(const char* rule, char* error, size_t room);
VRXSIM_API void vrxsim_clear_faults(void);

/* Raw reply override: the next `count` calls (-1: every call) of `message` for `tag` (anyTag
 * nonzero: any tag) answer exactly these bytes with this status, without touching the state. */
VRXSIM_API void vrxsim_set_raw_reply(uint32_t message, uint32_t tag, int anyTag, const uint8_t* bytes, size_t length,
                                     uint32_t status, int count);

/* Replay of a capture file made by the capture shim (also VRXSIM_REPLAY at start): every request
 * is answered with the reply recorded for the same message, tag and input, in recorded order; a
 * request the capture does not hold answers VRXSIM_ERR_NOT_CAPTURED. 0 on success; otherwise nonzero
 * and `error` says why. vrxsim_stop_replay answers from the model again. */
VRXSIM_API int vrxsim_replay_capture(const char* path, char* error, size_t room);
VRXSIM_API void vrxsim_stop_replay(void);

/* Virtual clock in milliseconds; background work (formats, builds, ...) progresses with it. */
VRXSIM_API void vrxsim_advance_clock(uint32_t milliseconds);
VRXSIM_API uint64_t vrxsim_clock(void);

/* State queries. Each returns 0 when the tag names no such object. */
VRXSIM_API int vrxsim_device_status(uint32_t tag, uint8_t status[4]); /* display, flags, main, sub */
VRXSIM_API int vrxsim_device_write_cache(uint32_t tag, int* enabled);
VRXSIM_API int vrxsim_format_percent(uint32_t tag, int* percent); /* -1 when no format ran */
VRXSIM_API int vrxsim_task_percent(uint32_t tag, int* percent);   /* array task; -1 when none ran */
VRXSIM_API uint32_t vrxsim_engine_id(void);                       /* 0 when not connected */
VRXSIM_API size_t vrxsim_event_count(void);

/* One event of the log, oldest first; the text stays valid until the log changes or a reset. */
typedef struct VrxSimEvent {
    uint32_t sequence;
    uint32_t code; /* 1 note, 2 device state, 3 array state, 4 format started, 5 format done,
                      6 write cache changed, 7 medium ejected */
    uint32_t tag;
    uint64_t timeMs;
    const char* text;
} VrxSimEvent;
VRXSIM_API int vrxsim_event_at(size_t i, VrxSimEvent* out); /* 0 when i is out of range */

/* The 81-byte signature record the library file carries (the bridge finds it by scanning). */
VRXSIM_API extern const uint8_t vrxsim_engine_signature[81];

/* The built-in default scenario's JSON text. */
VRXSIM_API const char* vrxsim_default_scenario(void);

#ifdef __cplusplus
}
#endif

#endif
