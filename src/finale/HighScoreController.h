#pragma once
// The running distance record, in metres. A sign with a label stands at the farthest point reached so
// far; while the runner runs at or beyond it, the sign travels with the runner and the distance gained
// is added to PersistData::HighScore. A failed attempt leaves the sign where it stopped (stored in
// PersistData::HighScoreSignLastZPosition, 0 meaning "start at the runner"); a win clears that.
#include "core/EventManager.h"
#include "platform/Component.h"
#include "platform/Object.h"

#include <string>

class TextMesh;
class Transform;

class HighScoreController : public Behaviour {
public:
    Ref<TextMesh> _highScoreText;

    // Adds the runner's gain past the sign to the record and remembers the runner's z.
    void SetHighScore();
    // Bus handler: the next level's sign starts at the runner.
    void SetHighScoreOnWin();

    // The label for a record: whole metres (halves away from zero) and "m", e.g. 12.6 -> "13m".
    static std::string FormatScore(float metres);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void ShowScore();

    static const EventBinding<HighScoreController> _busBindings[];
    Ref<Transform> _playerTransform;
    // What ShowScore last wrote, and where: the sign follows the runner every frame, its label changes
    // once a metre.
    ObjectId _shownOn;
    float _shownMetres = 0.0f;
    std::string _shownText;
};
