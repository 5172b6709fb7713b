#pragma once

#include <string>

#include "Utils/Tools/AccountRecord.h"
#include "tests/support/FakeWebService.h"

// The record of a signed-in member: the id, token "tok", phone, password and chat
// account, then the extra keys.
void signInAs(const std::string& memberId, const AccountRecord::Entries& extra = {});
// Member 42 "Bo" signed in with phone 13800138000, token "tok-42" and password
// "secret1", without a real name or card.
void signInAsBo();
// A signed-in member whose record holds empty coordinates.
void signInWithEmptyPlace(const std::string& memberId);
// A "-2" sign-out: off, but the member id and token kept.
void signedOutElsewhere(const std::string& memberId);
// The fields that name member 1001 to the service, then the request's own.
NameValueList memberFields(NameValueList own);
