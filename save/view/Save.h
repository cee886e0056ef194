#pragma once
// The saves' engine functions used by the host.
class CVornithView;
struct CEngineRegistry;

// Registers the save commands.
void RegisterSave(CEngineRegistry& registry);
// Start-up: the system file "0.sav" is created when missing, else read.
void InitSystemSave(CVornithView& v);
