#pragma once
// Installs the window classes of the guild, party, recruitment and mail
// families with the window factory (start-up, and tests that need them).
void RegisterGuildPartyMailWindows();

// One family each; RegisterGuildPartyMailWindows calls them all.
void RegisterGuildWindows();
void RegisterGuildInfoWindows();
void RegisterPartyWindows();
void RegisterRecruitmentWindows();
void RegisterMailWindows();
void RegisterMailComposeWindows();
