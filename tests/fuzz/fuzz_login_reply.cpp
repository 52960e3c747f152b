// The login's reply: the copy form with LoginReply in "data".
#include "frame/auth/LoginReply.h"
#include "frame/net/Replies.h"
#include "tests/fuzz/FuzzTarget.h"

#include <stdexcept>

VELMOR_FUZZ_TARGET(login_reply)
{
    fuzz::attempt([&] {
        const ApiReply reply{200, json::parse(input)};
        const ApiResult<LoginReply> result = replies::envelopeCopy<LoginReply>(reply, LoginReply::fromJson);
        // A success always carries its five values.
        if (result.succeeded && !result.data)
            throw std::logic_error("a successful login without its reply");
    });
}
