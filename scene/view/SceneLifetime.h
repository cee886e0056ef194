#pragma once
// The scenes' start-up and release steps.
class CVornithView;
struct CEngineRegistry;

// Registers the scene commands and the animation slots' jobs (14, 20-30, 44).
void RegisterScene(CEngineRegistry& registry);
// Start-up: the configured number of virtual VRAMs; scene 0 is drawn and displayed.
void CreateScenes(CVornithView& v);
// The engine's release: deletes the scenes.
void ReleaseScenes(CVornithView& v);
// The start-up load: the drawing and display numbers and the drawing hold go back to 0 (the
// scenes themselves are not touched).
void ResetSceneSelection(CVornithView& v);
