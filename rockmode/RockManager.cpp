#include "rockmode/RockManager.h"

#include "ads/AdsManager.h"
#include "gameplay/GamePlayScript.h"
#include "results/GameOverScript.h"
#include "runtime/physics/ConstantForce2D.h"
#include "state/GameConstants.h"
#include "state/LevelFlow.h"

void RockManager::Start() { WaveNoForText = 1; }

void RockManager::Update() { WaveRocksCompletelyDestroyed(); }

void RockManager::RestartGame() {
    gamePlay->gameOverScript->gamePlay_UI->SetActive(true);
    gamePlay->gameOverScript->gameOver_Dialog->SetActive(false);
    ResetAllVariables();
    ResetCounters();
    StartCoroutine(StartDeployingWaves());
}

void RockManager::MainMenu() {
    gamePlay->gameOverScript->gamePlay_UI->SetActive(true);
    gamePlay->gameOverScript->gameOver_Dialog->SetActive(false);
    ResetCounters();
    ResetAllVariables();
}

// The wave the castle was hit in, from its beginning: its sides spawn again and it is not
// cleared until they have (a lost wave whose last rock hit the castle is not a cleared one).
void RockManager::Revive() {
    StopAllCoroutines();
    RockWaves& wave = CurrentWave();
    wave.LeftWaveFinished = wave.RightWaveFinished = wave.WaveFinished = false;
    StartWaveOnlyOnce = false;
    StartCoroutine(StartDeployingWaves());
}

void RockManager::ShowWaveCompleteText(int) { gamePlay->DisplayTextAnimation(CurrentWave().AchevementText); }

void RockManager::ResetCounters() {
    gamePlay->score = 0;
    gamePlay->GoldCollected = 0;
}

void RockManager::DisplayTextAnimation(const std::string& Text) {
    WaveText->gameObject().SetActive(true);
    WaveText->text = Text;
    _animation->Stop();  // rewinds, so the banner plays from its start
    _animation->Play();
}

bool RockManager::isWaveComplete() {
    RockWaves& wave = CurrentWave();
    wave.WaveFinished = wave.LeftWaveFinished && wave.RightWaveFinished &&
                        LeftSpawnPoint->transform().ChildCount() == 0 && RightSpawnPoint->transform().ChildCount() == 0;
    return wave.WaveFinished;
}

void RockManager::WaveRocksCompletelyDestroyed() {
    if (!isWaveComplete() || !GameConstants::isGameStarted || !StartWaveOnlyOnce) return;
    StartWaveOnlyOnce = false;
    gamePlay->DisplayTextAnimation(CurrentWave().AchevementText);
    ++wave_no;
    if (wave_no > static_cast<int>(waves.size())) {
        wave_no = std::uniform_int_distribution<int>(10, 14)(random_);
        ResetAllWavesVariables();
    }
    ++WaveNoForText;
    StartCoroutine(StartDeployingWaves());
    log().Info("Now Do Stuff And Start Next Wave");
}

void RockManager::ResetAllWavesVariables() {
    for (RockWaves& wave : waves) {
        wave.LeftWaveFinished = false;
        wave.RightWaveFinished = false;
        wave.WaveFinished = false;
    }
}

void RockManager::DestroyAllRocks(qt::GameObject* point) {
    for (qt::Transform* child : point->transform().Children()) scene().Destroy(&child->gameObject());
}

void RockManager::ResetAllVariables() {
    StopAllCoroutines();
    DestroyAllRocks(LeftSpawnPoint.Get());
    DestroyAllRocks(RightSpawnPoint.Get());
    WaveNoForText = 1;
    wave_no = 1;
    ResetAllWavesVariables();
}

qt::Routine RockManager::StartDeployingWaves() {
    // A run that stopped starts again; the next wave of a running one (perhaps cleared under
    // the pause dialog) leaves the flow as it is.
    if (!gamePlay->flow->InPlay()) gamePlay->flow->Begin();
    // The scene is not loaded again between runs: each wave asks for the next video (nothing
    // when one is ready), so a revive can be offered again after one was watched.
    AdsManager::Load_RewardedVideo();
    co_await qt::WaitForSeconds(1);
    DisplayTextAnimation("Wave " + std::to_string(WaveNoForText));
    StartCoroutine(Instantiate_Left_Stones());
    StartCoroutine(Instantiate_Right_Stones());
}

int RockManager::PickTemplate(size_t count) {
    if (count <= 1) return 0;
    return std::uniform_int_distribution<int>(0, static_cast<int>(count) - 2)(random_);
}

qt::Routine RockManager::Instantiate_Left_Stones() {
    co_await qt::WaitForSeconds(CurrentWave().LeftWaveStartDelay);
    const qt::ObjectTemplate& obj = LeftStones[static_cast<size_t>(PickTemplate(LeftStones.size()))];
    StartCoroutine(
        InstantiateDelayLeft(obj, LeftSpawnPoint, CurrentWave().LeftRockQuantity, CurrentWave().LeftRockTimeDelay));
    StartWaveOnlyOnce = true;
}

qt::Routine RockManager::Instantiate_Right_Stones() {
    co_await qt::WaitForSeconds(CurrentWave().RightWaveStartDelay);
    const qt::ObjectTemplate& obj = RightStones[static_cast<size_t>(PickTemplate(RightStones.size()))];
    StartCoroutine(
        InstantiateDelayRight(obj, RightSpawnPoint, CurrentWave().RightRockQuantity, CurrentWave().RightRockTimeDelay));
    StartWaveOnlyOnce = true;
}

void RockManager::SpawnRock(const qt::ObjectTemplate& obj, qt::GameObject& pos, glm::vec2 force) {
    qt::GameObject* rock = scene().Instantiate(obj, &pos);
    rock->GetComponent<qt::ConstantForce2D>()->force = force;
}

qt::Routine RockManager::InstantiateDelayLeft(qt::ObjectTemplate obj, qt::Ref<qt::GameObject> pos, int value,
                                              float delay) {
    return SpawnSide(true, std::move(obj), std::move(pos), value, delay);
}

qt::Routine RockManager::InstantiateDelayRight(qt::ObjectTemplate obj, qt::Ref<qt::GameObject> pos, int value,
                                               float delay) {
    return SpawnSide(false, std::move(obj), std::move(pos), value, delay);
}

// The wave is looked up at every step: a revive or a restart may have changed it meanwhile.
qt::Routine RockManager::SpawnSide(bool left, qt::ObjectTemplate obj, qt::Ref<qt::GameObject> pos, int value,
                                   float delay) {
    auto finished = [this, left]() -> bool& {
        return left ? CurrentWave().LeftWaveFinished : CurrentWave().RightWaveFinished;
    };
    if (value <= 0) {
        finished() = true;
        co_return;
    }
    for (int x = 1; x <= value; ++x) {
        float push = left ? CurrentWave().LeftRockSpeed : -CurrentWave().RightRockSpeed;
        SpawnRock(obj, *pos, {push, 0});
        if (x >= value) finished() = true;
        co_await qt::WaitForSeconds(delay);
    }
}
