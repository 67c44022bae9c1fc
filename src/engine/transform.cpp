/*
 * Composes 2D affine matrices and derives world position, rotation and scale by walking the parent
 * links on each call, with nothing cached. Setters for world values convert them to local ones
 * through the parent, then store them through the local setters, which raise the version counter.
 * Parent and child links are kept in step by SetParent.
 */
#include "engine/transform.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"

namespace engine {

Affine2 Affine2::operator*(const Affine2& o) const {
  // The product applies `o` first, then this map, so a parent's matrix goes on the left of its
  // child's.
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::Inverse() const {
  float det = a * d - b * c;
  // A collapsed matrix, such as one with a scale of 0, cannot be inverted; the identity is
  // returned, which avoids dividing by zero.
  if (std::fabs(det) < 1e-12f) return {};
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // The offset is undone after the linear part: scale 2 with tx 4 gives ia 0.5 and a new tx of -2,
  // so world x 10 maps back to 3.
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine2 Affine2::TRS(Vec2 t, float degrees, Vec2 s) {
  float r = degrees * kDeg2Rad;
  // Most levels of the hierarchy are unrotated: cos(±0) is 1 and sin(±0) is
  // the same zero, so skipping the calls changes no bit.
  float cs = 1, sn = r;
  if (r != 0) {
    cs = std::cos(r);
    sn = std::sin(r);
  }
  // Scales first, then rotates, then moves: 90 degrees with scale (2, 1) sends the x axis to about
  // (0, 2).
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

void Transform::SetLocalPosition(Vec2 p) {
  localPosition_ = p;
  Touch();
}

void Transform::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  Touch();
}

void Transform::SetLocalScale(Vec2 s) {
  localScale_ = s;
  Touch();
}

Affine2 Transform::localToWorld() const {
  Affine2 m = Affine2::TRS(localPosition_, localRotation_, localScale_);
  for (const Transform* p = parent_; p; p = p->parent_) {
    m = Affine2::TRS(p->localPosition_, p->localRotation_, p->localScale_) * m;
  }
  return m;
}

Vec2 Transform::position() const {
  if (!parent_) return localPosition_;
  // The object's own rotation and scale do not move its origin, so only the parent's matrix is
  // needed.
  return parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(Vec2 world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

float Transform::rotation() const {
  float r = localRotation_;
  // The sum is not wrapped: 350 under a parent at 20 gives 370.
  for (const Transform* p = parent_; p; p = p->parent_) r += p->localRotation_;
  return r;
}

void Transform::SetRotation(float worldDegrees) {
  SetLocalRotation(parent_ ? worldDegrees - parent_->rotation() : worldDegrees);
}

Vec2 Transform::lossyScale() const {
  Vec2 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = s.Scaled(p->localScale_);
  return s;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::find(sib.begin(), sib.end(), this));
  // The range is taken after the removal. With three siblings two remain, so an index of 3 becomes
  // 2, the end; SetAsLastSibling relies on this when it passes the full count.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (Transform* p = newParent; p; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  // World values must be read before the links change, since they come from the old chain of
  // parents.
  Vec2 worldPos = position();
  float worldRot = rotation();
  Vec2 worldScale = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    Vec2 ps = parent_ ? parent_->lossyScale() : Vec2{1, 1};
    // World scale 2 under a parent scaled 4 becomes local 0.5. A parent axis of 0 cannot be
    // divided by, so the world value is stored as it is.
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                   ps.y != 0 ? worldScale.y / ps.y : worldScale.y};
    SetRotation(worldRot);
    SetPosition(worldPos);
  }
  // Counts the move even when the local values were kept, because the world values may have
  // changed.
  Touch();
  owner_.OnParentChanged();
}

unsigned Transform::version() const {
  unsigned v = ownVersion_;
  // Summing up the chain lets one write to a parent show in each descendant's version without
  // visiting them.
  for (const Transform* p = parent_; p; p = p->parent_) v += p->ownVersion_;
  return v;
}

}  // namespace engine
