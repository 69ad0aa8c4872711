// Where a user lands after each kind of sign-in, and where /login and /register send a user who
// is already signed in.
export const SUPER_ADMIN_RANK = 'Super Admin';

export function isSuperAdmin(user) {
  return user?.rank === SUPER_ADMIN_RANK;
}

export function pathAfterCloudSignIn(user) {
  return isSuperAdmin(user) ? '/dashboard' : '/store/dashboard';
}

export function pathAfterRegistration() {
  return '/store/dashboard';
}

export function pathAfterOfflineSignIn() {
  return '/store/pos';
}

export function pathFromLoginWhenSignedIn(user) {
  return isSuperAdmin(user) ? '/dashboard' : '/store/pos';
}

export function pathFromRegisterWhenSignedIn(user) {
  return isSuperAdmin(user) ? '/dashboard' : '/store/dashboard';
}
