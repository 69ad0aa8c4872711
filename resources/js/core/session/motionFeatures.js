// The animation features of the sign-in page's panel switch, in a module of their own so the
// first screen renders without waiting for them; switches animate once they have loaded.
export { domAnimation as default } from 'framer-motion';
